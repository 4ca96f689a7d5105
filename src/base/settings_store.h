// The per-user settings store port: values by application, section and key.
#pragma once

#include <map>
#include <string>
#include <tuple>

namespace tavri {

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  virtual std::string GetSetting(const std::string& app, const std::string& section, const std::string& key,
                                 const std::string& defaultValue = {}) const = 0;
  virtual void SaveSetting(const std::string& app, const std::string& section, const std::string& key,
                           const std::string& value) = 0;
  virtual void DeleteSetting(const std::string& app, const std::string& section, const std::string& key) = 0;
};

// A store in memory: tests, and the program when it has no place to keep settings.
class MemorySettings : public SettingsStore {
 public:
  std::string GetSetting(const std::string& app, const std::string& section, const std::string& key,
                         const std::string& defaultValue = {}) const override {
    auto it = values_.find({app, section, key});
    return it == values_.end() ? defaultValue : it->second;
  }
  void SaveSetting(const std::string& app, const std::string& section, const std::string& key,
                   const std::string& value) override {
    values_[{app, section, key}] = value;
  }
  void DeleteSetting(const std::string& app, const std::string& section, const std::string& key) override {
    values_.erase({app, section, key});
  }
  size_t size() const { return values_.size(); }

 private:
  std::map<std::tuple<std::string, std::string, std::string>, std::string> values_;
};

}  // namespace tavri
