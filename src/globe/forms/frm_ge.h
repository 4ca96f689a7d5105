// frmGE, the globe window: the globe page in a web view, and one menu item that closes it.
// Closing the window unloads it; the next Display > Google Earth makes a fresh one.
#pragma once

#include <QMainWindow>

#include "globe/globe_command.h"

class QWebEngineView;
class QWebEngineProfile;

namespace tavri {

class GlobeRequestFilter;

class FrmGE : public QMainWindow, public GlobeWindow {
 public:
  // cesiumFolder: the shipped CesiumJS folder the page may read.
  explicit FrmGE(const QString& cesiumFolder, QWidget* parent = nullptr);
  ~FrmGE() override;

  void Navigate(const std::string& page) override;
  void ShowMaximized() override;

  QWebEngineView* Web() const { return web_; }
  // Every address the window refused to load.
  QStringList Refused() const;

 private:
  QWebEngineProfile* profile_ = nullptr;
  GlobeRequestFilter* filter_ = nullptr;
  QWebEngineView* web_ = nullptr;
};

}  // namespace tavri
