// The map window's commands, named once: code reaches an action through
// its enumerator, so a misspelt command is a compile error rather than a
// rule that silently does nothing. The enumerator's text is also the
// action's object name, which tests and scripts may look up.
#pragma once

namespace tv::gui {

#define TV_MAP_ACTIONS(X) \
    X(MapMarginalia1) X(Print1) X(Editimage1) X(Loadimage1) X(Saveimage1) X(SaveDEM1) \
    X(Grayscalemap1) X(Subduebasemap1) X(Clearmap1) X(Edit2) X(Selectedrange1) X(Land1) \
    X(Water1) X(FillDEMHoles1) X(Missingdatatosealevel1) X(Maximize1) X(Forcesize1) X(Blowup2) \
    X(Zoomout1) X(FullDEM1) X(N11view1) X(Subsetgraphicalzoom1) X(Keyboardcorners1) \
    X(CenterDisplay1) X(SaveMapArea1) X(RestoreMapArea1) X(DisplayParameter1) X(Grid1) \
    X(Elevation1) X(Colors1) X(Expandcolorrange1) X(Slopecategories1) X(Contour1) \
    X(Reflectance1) X(DEMImagemerge1) X(Forceredraw1) X(OverlayContour1) X(Scalebar1) \
    X(DEMindexfile1) X(Distance1) X(Bearing1) X(Horizonblocking1) X(Slope1) X(Offset1) \
    X(Pointslope1) X(Mapwindowcorners1) X(Whereis1) X(Printedmapsize1) X(Cartography1) \
    X(Datumshift1) X(MGRSGridZones1) X(MGRS100KSquares1) X(Info1) X(PrintButton) \
    X(SaveImageButton) X(EditImageButton) X(CopyButton) X(SubsetZoomButton) X(UndoSubset) \
    X(OneToOneButton) X(FullDataSet) X(CenterMap) X(MapParameterButton) X(GridButton) \
    X(DistanceButton) X(InfoButton) X(ForceRedrawButton) X(Recenter1) X(Elevationcolors1) \
    X(Reflectanceoptions1) X(Slopecategories2) X(Contourinterval1) X(Maxmergeslope1) \
    X(Mergecolors1) X(Grid2) X(Displayparameter2) X(Editimage2) X(Saveimage2) \
    X(Copytoclipboard1) X(Abortcurrentoperation1)

enum class tMapAction : int {
#define TV_MAP_ACTION_ENUMERATOR(name) name,
  TV_MAP_ACTIONS(TV_MAP_ACTION_ENUMERATOR)
#undef TV_MAP_ACTION_ENUMERATOR
  kCount
};

constexpr int kMapActionCount = int(tMapAction::kCount);

// The object name of the action.
const char* MapActionName(tMapAction action);

}  // namespace tv::gui
