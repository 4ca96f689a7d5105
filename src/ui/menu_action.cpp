#include "ui/menu_action.h"

#include <QVariant>
#include <QtGlobal>

namespace tavri {

namespace {

constexpr const char* kConnectedMark = "tavriMenuConnected";
constexpr const char* kMissingNames = "tavriMenuNamesMissing";

}  // namespace

QAction* MenuItemToConnect(QWidget& window, std::string_view name) {
  const QString qname = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
  auto* item = window.findChild<QAction*>(qname);
  if (!item) {
    QStringList missing = window.property(kMissingNames).toStringList();
    missing.append(qname);
    window.setProperty(kMissingNames, missing);
    qCritical("No menu item %s in %s", qPrintable(qname), qPrintable(window.objectName()));
    Q_ASSERT_X(false, "ConnectMenuItem", qPrintable("no menu item " + qname));
    return nullptr;
  }
  item->setProperty(kConnectedMark, true);
  return item;
}

bool MenuItemConnected(const QAction& item) { return item.property(kConnectedMark).toBool(); }

QStringList UnconnectedMenuNames(const QWidget& window) { return window.property(kMissingNames).toStringList(); }

}  // namespace tavri
