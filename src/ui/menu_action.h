// Connecting a window's menu items to their commands by objectName. The items are made from the
// window's menu table, so a name that finds no item is a fault of the program, not of the user:
// it fails an assertion in a debug build, and every build keeps the name on the window, where
// the form tests read it (UnconnectedMenuNames). Each item connected here is marked, so a test
// can tell an item whose command nobody connected (MenuItemConnected).
#pragma once

#include <QAction>
#include <QStringList>
#include <QWidget>
#include <string_view>
#include <utility>

namespace tavri {

// The window's item of that name, marked as connected; nullptr, kept and asserted when none.
QAction* MenuItemToConnect(QWidget& window, std::string_view name);

// Runs `command` when the item is chosen (its triggered signal, received in `window`).
template <typename Command>
void ConnectMenuItem(QWidget& window, std::string_view name, Command&& command) {
  if (QAction* item = MenuItemToConnect(window, name)) {
    QObject::connect(item, &QAction::triggered, &window, std::forward<Command>(command));
  }
}

bool MenuItemConnected(const QAction& item);
// The names ConnectMenuItem was given that named no item of the window, in the order given.
QStringList UnconnectedMenuNames(const QWidget& window);

}  // namespace tavri
