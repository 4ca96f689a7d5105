// frmGE, the globe window: the globe page in a web view, and one menu item that closes it.
// Closing the window unloads it; the next Display > Google Earth makes a fresh one.
#pragma once

#include <QMainWindow>

#include "globe/globe_command.h"

class QLabel;
class QTimer;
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
  // The note that stands over the page from the window's opening until the globe's first imagery
  // is drawn (or the page has said why it cannot show the globe).
  QLabel* ProgressNote() const { return note_; }
  // Every address the window refused to load.
  QStringList Refused() const;

 private:
  QWebEngineProfile* profile_ = nullptr;
  GlobeRequestFilter* filter_ = nullptr;
  QWebEngineView* web_ = nullptr;
  QLabel* note_ = nullptr;
  QTimer* watch_ = nullptr;  // asks the page how far it has come while the note shows

  void PlaceNote();
  void resizeEvent(QResizeEvent* event) override;
};

}  // namespace tavri
