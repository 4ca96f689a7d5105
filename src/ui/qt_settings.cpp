/*
 * Reads and writes string settings in an INI file, with a fresh QSettings for each call, so calls
 * share only the file name and the stored data.
 */
#include "ui/qt_settings.h"

#include <QSettings>

namespace tavri {

QtSettings::QtSettings() = default;
// An empty name selects the user's store, just as the default constructor does.
QtSettings::QtSettings(const QString& iniFile) : iniFile_(iniFile) {}
QtSettings::~QtSettings() = default;

std::unique_ptr<QSettings> QtSettings::Open() const {
  if (!iniFile_.isEmpty()) return std::make_unique<QSettings>(iniFile_, QSettings::IniFormat);
  // Every application name lives under one organisation, as the classic per-user store kept them.
  return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, "VB and VBA Program Settings",
                                     "settings");
}

// QSettings splits groups at slashes, so "App", "Map" and "Zoom" give "App/Map/Zoom".
QString QtSettings::KeyOf(const std::string& app, const std::string& section, const std::string& key) const {
  return QString::fromStdString(app) + "/" + QString::fromStdString(section) + "/" + QString::fromStdString(key);
}

std::string QtSettings::GetSetting(const std::string& app, const std::string& section, const std::string& key,
                                   const std::string& defaultValue) const {
  auto s = Open();
  QVariant v = s->value(KeyOf(app, section, key));
  // Only a missing entry yields the default; one saved as empty text comes back empty.
  if (!v.isValid()) return defaultValue;
  return v.toString().toStdString();
}

void QtSettings::SaveSetting(const std::string& app, const std::string& section, const std::string& key,
                             const std::string& value) {
  auto s = Open();
  s->setValue(KeyOf(app, section, key), QString::fromStdString(value));
  s->sync();
}

void QtSettings::DeleteSetting(const std::string& app, const std::string& section, const std::string& key) {
  auto s = Open();
  // Entries below the path go too, so an empty key clears the whole section.
  s->remove(KeyOf(app, section, key));
  s->sync();
}

}  // namespace tavri
