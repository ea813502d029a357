// TMapForm: one DEM shown as a map in the main window's MDI area, with its
// toolbar, menus, popup menus, the mouse readout in the status bar and the
// rubber-band subset-and-zoom.
#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>
#include <array>
#include <functional>
#include <map>
#include <string>

#include "core/dem_dataset.h"
#include "core/grid_ops.h"
#include "map/gui/map_actions.h"
#include "map/gui/map_image.h"
#include "map/gui/mouse_mode_state.h"
#include "map/map_draw.h"

class QAction;
class QMenu;
class QMenuBar;
class QScrollArea;
class QToolBar;

namespace tv::gui {

class TMapForm : public QWidget, public tDEMWindowLink, public tSubsetBoxView {
  Q_OBJECT
public:
  explicit TMapForm(QWidget* parent = nullptr);
  ~TMapForm() override;

  // Attaches the DEM in `slot` and draws it (the map window's SetUpDEMMap).
  void SetUpDEMMap(int slot, int mapType, bool viewing, const std::string& caption);
  // The redraw sequence, run after every change.
  void DrawColoredMap();

  tMapDraw& MapDraw() { return map_; }
  TMapImage* ImageWidget() const { return image_; }
  QToolBar* ToolBar() const { return toolbar_; }
  QAction* Action(tMapAction action) const { return actions_[int(action)]; }
  void SetToolbarVisible(bool visible);
  // The popup of File > Print and the toolbar's Print button.
  QMenu* PrintPopup();

  // "DEM elev merge", "DEM slope merge", "DEM reflectance merge" (1..3) and
  // "Remove merge" (0): sets the merge mode and redraws.
  void SetMergeMode(int mode);

  // Marks the geographic position another map window's pointer is over, or
  // clears the mark when it falls outside this map.
  void ShowRoamPosition(double lat, double lon);

  // tDEMWindowLink: the DEM is being freed; the window closes with it.
  void DEMClosing() override;

  // tSubsetBoxView: the box of a grid rectangle drawn over the map while
  // its corners are confirmed.
  void StartSubsetting(int colMin, int rowMin, int rowMax, int colMax) override;
  void EndSubsetting() override;

  // Called after the main window's graphical subset wrote its file (the
  // main window then sends the subset on to the export dispatcher).
  static void SetGraphicalSubsetDone(std::function<void()> done);

  // The image as saved by "Save image": BMP, PNG, JPEG (with quality) or
  // GIF, replacing an existing file only once the new one is whole.
  static bool SaveImageFile(const QImage& image, const std::string& path, int jpegQuality = 75);

protected:
  void closeEvent(QCloseEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void keyPressEvent(QKeyEvent*) override;
  void changeEvent(QEvent*) override;
  // The picture's wheel and arrow keys are the map's: zoom and the readout
  // pointer, not the scroll area's scrolling.
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QMenu* printPopup_ = nullptr;
  void BuildMenus();
  void BuildFileAndEditMenus();
  void BuildModifyMenu();
  void BuildOverlayAndCalculateMenus();
  void BuildToolbar();
  void BuildPopup();
  QAction* Add(QWidget* menu, const QString& caption, tMapAction action, void (TMapForm::*slot)(),
               bool enabled = true);
  // A submenu's own action, kept so that rules can show or hide the menu.
  void Register(tMapAction action, QAction* a);
  void Readout(QPoint pos);
  void OnMove(QPoint pos);
  void OnPress(QPoint pos, Qt::MouseButton button);
  void OnRelease(QPoint pos);
  // Shows the popup's items that apply to the map type, merge and mode.
  void ShowPopupItems();
  void RefreshVisibility();
  // Narrow windows drop the less used toolbar buttons.
  void ApplyToolbarWidthRules();
  void FitWindow();
  void CloseWindow();
  // Moves the readout pointer one pixel for an arrow, PgUp/PgDn, Home or
  // End key; false for any other key.
  bool MovePointerByKey(int key);
  // Zooms by a factor of 2 per wheel notch (in, for `notches` above 0)
  // keeping the grid position under `pos` where it is.
  void WheelZoom(QPoint pos, double notches);
  // Moves the grid window so that the ground under the pointer follows a
  // drag of `delta` pixels; the window stays on the grid.
  void PanBy(QPoint delta);
  // After the user resized the window: the map is drawn again to fill it.
  void RefitToWindow();
  // Undo, full DEM and centring apply once the view is not the whole grid.
  void EnableViewCommands();

  // Commands.
  void PrintMap();
  void EditImage();
  void LoadImage();
  void SaveImage();
  void SaveDEM();
  void GrayscaleMap();
  void SubdueBaseMap();
  void ClearMap();
  void MarkRange();
  void MarkLand();
  void MarkWater();
  void Maximize();
  void CustomSize();
  void ZoomIn();
  void ZoomOut();
  void OneToOne();
  void FullDEM();
  void SubsetZoom();
  void KeyboardCorners();
  void UndoSubset();
  void SaveArea();
  void RestoreArea();
  void ElevationColors();
  void ExpandColorRange();
  void ReflectanceOptionsCmd();
  void ReflectancePopup();
  void IHSMerge();
  void MergeColors();
  void MaxMergeSlopeCmd();
  // Sends the position under the pointer to every other map window when the
  // roaming setting asks for it.
  void RoamOtherMaps(QPoint pos);
  void ForceRedraw();
  void DisplayParameterMenu();
  void SlopeCategoriesMenu();
  void CopyToClipboard();
  void AbortOperation();
  void SetType(int mapType);
  void MarkMissing(int lo, int hi);
  void FillDEMHoles();
  void MissingToSeaLevel();
  void GraphicalSubset();

  tMapDraw map_;
  QMenuBar* menuBar_ = nullptr;
  QToolBar* toolbar_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  TMapImage* image_ = nullptr;
  QMenu* popup_ = nullptr;
  std::array<QAction*, kMapActionCount> actions_{};
  bool dragging_ = false;
  bool panning_ = false;
  QPoint panStart_;
  // The size FitWindow gave the window; any other size is the user's.
  QSize fittedSize_;
  bool refitQueued_ = false;
  // Set while a redraw keeps the window's size (zoom, pan, refit).
  bool keepFrame_ = false;
  QPoint boxStart_, boxEnd_, lastMouse_{1 << 30, 1 << 30};
  int modeBeforeSubset_ = kMouseIdle;
  bool closingByDEM_ = false;
  bool drawn_ = false;
};

}  // namespace tv::gui
