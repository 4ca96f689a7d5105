// FrmDP: the Path display window. It is loaded hidden with the main window and shown by
// Display > Path: the square map picture Picture1 with its grid labels lblGrid_0 .. lblGrid_9,
// and Exit.
#pragma once

#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;

namespace tavri {

struct Session;
struct MapState;
class Ui;
class MapPictureWidget;
class StreetReaders;

class FrmDP : public QMainWindow {
  Q_OBJECT
 public:
  FrmDP(Session& session, MapState& maps, Ui& ui, QWidget* parent = nullptr);
  ~FrmDP() override;

  MapPictureWidget* Picture1() const { return picture_; }

  // Shows the window maximised and lays it out round the square picture, for a main window of
  // this size (twips, frame included).
  void ShowPathDisplay(int mainWidthTwips, int mainHeightTwips);
  // The full view of the model on the picture, then its redraw.
  void InitPicFull();
  // The full redraw of the picture at the present view.
  void DisplayModel();
  // Exit: stops a street drawing, hides the window and shows the main window.
  void cmdExitClick();
  // Mod Map (cmdMap), shown by Display > Path with Map: the street-layer dialog alone, then the
  // redraw whether it was saved or cancelled.
  QPushButton* cmdMap() const { return cmdMap_; }
  void SetModMap(std::function<void()> showLayerDialog) { modMap_ = std::move(showLayerDialog); }
  void cmdMapClick();
  // The street readers the window draws with.
  const StreetReaders& Streets() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class Host;
  void SetKeyPreview(bool on);
  void PlaceGridLabels();
  // Esc while streets are drawn asks the drawing to stop.
  bool EscPressed();

  Session& session_;
  MapState& maps_;
  Ui& ui_;
  MapPictureWidget* picture_ = nullptr;
  std::array<QLabel*, 10> lblGrid_{};
  QPushButton* cmdExit_ = nullptr;
  QPushButton* cmdMap_ = nullptr;
  std::function<void()> modMap_;
  std::unique_ptr<Host> host_;
  bool keyPreview_ = false;
};

}  // namespace tavri
