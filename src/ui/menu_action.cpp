/*
 * Looks up a window's menu items by name and marks each one found with a dynamic property, which
 * MenuItemConnected reads back.
 */
#include "ui/menu_action.h"

#include <QVariant>
#include <QtGlobal>

namespace tavri {

namespace {

constexpr const char* kConnectedMark = "tavriMenuConnected";

}  // namespace

void MissingByName(const QObject& window, const char* what, const QString& name) {
  qFatal("No %s %s in %s", what, qPrintable(name), qPrintable(window.objectName()));
}

QAction& MenuItemToConnect(QWidget& window, std::string_view name) {
  const QString qname = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
  auto* item = OwnChild<QAction>(window, qname);
  // Does not return, so the item is not null below.
  if (!item) MissingByName(window, "menu item", qname);
  item->setProperty(kConnectedMark, true);
  return *item;
}

// Without the mark the property is an invalid QVariant, which reads as false.
bool MenuItemConnected(const QAction& item) { return item.property(kConnectedMark).toBool(); }

}  // namespace tavri
