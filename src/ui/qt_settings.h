// The settings store on QSettings: application, section and key as the program names them.
#pragma once

#include <QString>
#include <memory>

#include "base/settings_store.h"

class QSettings;

namespace tavri {

class QtSettings : public SettingsStore {
 public:
  // The user's store; with iniFile, a file of its own (the tests use one in a scratch folder).
  QtSettings();
  explicit QtSettings(const QString& iniFile);
  ~QtSettings() override;

  std::string GetSetting(const std::string& app, const std::string& section, const std::string& key,
                         const std::string& defaultValue = {}) const override;
  void SaveSetting(const std::string& app, const std::string& section, const std::string& key,
                   const std::string& value) override;
  void DeleteSetting(const std::string& app, const std::string& section, const std::string& key) override;

 private:
  QString iniFile_;
  QString KeyOf(const std::string& app, const std::string& section, const std::string& key) const;
  std::unique_ptr<QSettings> Open() const;
};

}  // namespace tavri
