// Connecting a window's menu items and controls to their commands by objectName. The items and
// controls are made from the window's own tables, so a name that finds none is a fault of the
// program, not of the user: it stops the program with the name in every build (a release build
// included), where a quiet skip would leave a command that does nothing when chosen. Each item
// connected here is marked, so a test can tell an item whose command nobody connected
// (MenuItemConnected).
#pragma once

#include <QAction>
#include <QString>
#include <QWidget>
#include <string_view>
#include <utility>

#include "ui/own_child.h"

namespace tavri {

// Stops the program: `window` has no `what` (a menu item, a control, a command) named `name`.
[[noreturn]] void MissingByName(const QObject& window, const char* what, const QString& name);

// The child of `parent` of that type and name; MissingByName when there is none.
template <typename T>
T& RequiredChild(const QObject& parent, const QString& name) {
  if (T* found = OwnChild<T>(parent, name)) return *found;
  MissingByName(parent, "control", name);
}

// The window's item of that name, marked as connected; MissingByName when none.
QAction& MenuItemToConnect(QWidget& window, std::string_view name);

// Runs `command` when the item is chosen (its triggered signal, received in `window`).
template <typename Command>
void ConnectMenuItem(QWidget& window, std::string_view name, Command&& command) {
  QObject::connect(&MenuItemToConnect(window, name), &QAction::triggered, &window, std::forward<Command>(command));
}

bool MenuItemConnected(const QAction& item);

}  // namespace tavri
