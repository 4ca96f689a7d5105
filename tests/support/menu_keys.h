// The access keys of a window's menus held to its menu table: MnemonicFaults names every item
// whose underlined letter is not the table's and every key two items of one menu share.
#pragma once

#include <QAction>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tavri {

// The table's caption of an item by objectName; nothing for an item the table does not hold.
using MenuTable = std::function<std::optional<std::string>(const std::string& name)>;

// The key Qt takes from a caption (the letter after a single "&"), lower case; "" for none.
inline std::string KeyOf(const QString& caption) {
  const QKeySequence key = QKeySequence::mnemonic(caption);
  if (key.isEmpty()) return {};
  return QString(QChar(key[0].key())).toLower().toStdString();
}
inline std::string KeyOf(const std::string& caption) { return KeyOf(QString::fromStdString(caption)); }

// Every fault of one menu and the menus under it. Qt matches an access key against every item of
// a menu, hidden and disabled ones too, so all of them count.
inline void MenuFaults(const QString& menuName, const QList<QAction*>& actions, const MenuTable& table,
                       std::vector<std::string>& faults) {
  std::map<std::string, std::vector<QAction*>> byKey;
  for (QAction* a : actions) {
    if (a->isSeparator()) continue;
    const std::string name = a->objectName().toStdString();
    const std::string key = KeyOf(a->text());
    if (const std::optional<std::string> caption = table(name); caption && KeyOf(*caption) != key)
      faults.push_back(name + " \"" + a->text().toStdString() + "\" underlines \"" + key + "\", the table \"" +
                       KeyOf(*caption) + "\"");
    if (!key.empty()) byKey[key].push_back(a);
    if (a->menu()) MenuFaults(a->objectName(), a->menu()->actions(), table, faults);
  }
  for (const auto& [key, items] : byKey) {
    if (items.size() < 2) continue;
    bool tableSaysSo = true;
    std::string names;
    for (QAction* a : items) {
      const std::optional<std::string> caption = table(a->objectName().toStdString());
      tableSaysSo = tableSaysSo && caption && KeyOf(*caption) == key;
      names += " " + a->objectName().toStdString();
    }
    if (!tableSaysSo) faults.push_back(menuName.toStdString() + ": \"" + key + "\" is the key of" + names);
  }
}

inline std::vector<std::string> MnemonicFaults(QMainWindow& window, const MenuTable& table) {
  std::vector<std::string> faults;
  MenuFaults(window.objectName(), window.menuBar()->actions(), table, faults);
  return faults;
}

template <typename Items, typename Caption>
MenuTable TableOf(const Items& items, Caption caption) {
  return [&items, caption](const std::string& name) -> std::optional<std::string> {
    for (const auto& item : items)
      if (item.name == name) return std::string(caption(item));
    return std::nullopt;
  };
}

}  // namespace tavri
