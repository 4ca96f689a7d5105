#!/usr/bin/env bash
# Runs the own-window lookup check on a small tree of cases: each line below either keeps to its
# window (ok) or searches every descendant (fault), which the check must report with its file and line.
set -u
source "$(dirname "$0")/expect_reported.sh"
check="$(dirname "$0")/check_own_lookups.sh"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

cases=(
  # file                          expected  line
  "mainwindow/forms/a.cpp         fault     auto* e = root_->findChild<QLineEdit*>(name);"
  "mainwindow/forms/b.cpp         fault     for (QAction* a : main->findChildren<QAction*>()) {"
  "maps/forms/c.cpp               fault     QWidget* w = findChild<QWidget*>(Q(name));"
  "reports/forms/d.h              fault     T* Find(const QString& n) { return findChild <T*>(n); }"
  "mainwindow/forms/e.cpp         ok        auto* e = OwnChild<QLineEdit>(*root_, name);"
  "mainwindow/forms/f.cpp         ok        for (QAction* a : OwnChildren<QAction>(*main)) {"
  "ui/g.cpp                       ok        auto* c = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);"
  "ui/h.cpp                       ok        // a recursive findChild<QLineEdit*> would reach other windows"
  "ui/i.cpp                       ok        ui.MsgBox(\"findChild<QWidget*>\");"
  "ui/own_child.h                 ok        for (T* o : window.findChildren<T*>(name)) {"
)

expected=$(write_cases "$tree" "${cases[@]}")$'\n'

expect_reported "$check" "$tree" "$expected"
