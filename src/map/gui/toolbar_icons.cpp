/*
 * Keeps the speed button pictures as SVG text in one constant table and turns a map action into
 * that text or into a finished icon. ToolbarIconSvg searches the table and copies the matching
 * text into a QString; ToolbarIcon calls it and hands the result to SvgIcon. An action with no
 * entry travels through as an empty string and ends as a null QIcon. Nothing is cached or modified
 * here, so the two functions can be called in any order and as often as needed.
 */
#include "map/gui/toolbar_icons.h"

#include "map/gui/svg_icon.h"

namespace tv::gui {

namespace {

// Wraps the drawing elements in an svg root by joining adjacent string literals, so the body must
// itself be made of literals and not a variable. The viewBox makes every coordinate in the table a
// position on a 24 by 24 grid with y growing downwards, whatever size the icon is drawn at.
// Attributes use single quotes, which need no escaping inside a C++ string.
#define TV_SVG(body) "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24'>" body "</svg>"

// Ties one action to its drawing. The svg pointer refers to a string literal, which lives as long
// as the program, so nothing has to be freed.
struct Picture {
  tMapAction action;
  const char* svg;
};

// The order of the entries does not affect which picture is found, as long as an action appears
// only once; of two entries for one action the later would never be reached. Within a picture the
// order does matter, because SVG paints later elements over earlier ones: the printer's lower
// sheet (y 14 to 21.5) covers the bottom of its body (y 8.5 to 17.5). Strokes straddle their
// outline, so shapes keep to 1.5 to 22.5 to leave room for half the line width inside the 24
// units.
const Picture kPictures[] = {
    // A printer with its paper.
    {tMapAction::PrintButton,
     TV_SVG("<rect x='6' y='2.5' width='12' height='6' fill='#ffffff' stroke='#303030' stroke-width='1.2'/>"
            "<rect x='2.5' y='8.5' width='19' height='9' rx='1.5' fill='#707880' stroke='#303030' stroke-width='1.2'/>"
            "<rect x='6' y='14' width='12' height='7.5' fill='#ffffff' stroke='#303030' stroke-width='1.2'/>"
            "<line x1='8' y1='17' x2='16' y2='17' stroke='#606060'/><line x1='8' y1='19.3' x2='14' y2='19.3' stroke='#606060'/>"
            "<circle cx='18.5' cy='11' r='1' fill='#40d040'/>")},
    // A disc for saving the picture.
    {tMapAction::SaveImageButton,
     TV_SVG("<path d='M3 3 H18 L21 6 V21 H3 Z' fill='#2f5fa8' stroke='#1a3560' stroke-width='1.2'/>"
            "<rect x='7' y='3.5' width='9' height='6' fill='#e8eef8'/><rect x='13' y='4.5' width='2' height='4' fill='#2f5fa8'/>"
            "<rect x='6' y='13' width='12' height='7.5' fill='#ffffff'/>"
            "<line x1='8' y1='15.5' x2='16' y2='15.5' stroke='#8090a0'/><line x1='8' y1='18' x2='16' y2='18' stroke='#8090a0'/>")},
    // A pencil over a picture.
    {tMapAction::EditImageButton,
     TV_SVG("<rect x='2.5' y='5.5' width='14' height='14' fill='#bfe3ff' stroke='#305070' stroke-width='1.2'/>"
            "<polygon points='3,19 8,12 11,16 13,13.5 16,19' fill='#3c8c3c'/>"
            "<polygon points='20,2.5 22,4.5 12,14.5 9,15.5 10,12.5' fill='#f0b030' stroke='#704000' stroke-width='1'/>")},
    // Two sheets: a copy.
    {tMapAction::CopyButton,
     TV_SVG("<rect x='3' y='3' width='12' height='14' fill='#ffffff' stroke='#404040' stroke-width='1.2'/>"
            "<rect x='9' y='7' width='12' height='14' fill='#fff8d0' stroke='#404040' stroke-width='1.2'/>"
            "<line x1='11.5' y1='11' x2='18.5' y2='11' stroke='#808080'/><line x1='11.5' y1='14' x2='18.5' y2='14' stroke='#808080'/>"
            "<line x1='11.5' y1='17' x2='16' y2='17' stroke='#808080'/>")},
    // A dashed box and a magnifier: subset and zoom.
    {tMapAction::SubsetZoomButton,
     TV_SVG("<rect x='2.5' y='2.5' width='13' height='11' fill='none' stroke='#d02020' stroke-width='1.5' stroke-dasharray='2'/>"
            "<circle cx='14' cy='14' r='5' fill='#d8ecff' stroke='#203040' stroke-width='1.8'/>"
            "<line x1='17.5' y1='17.5' x2='21.5' y2='21.5' stroke='#203040' stroke-width='2.6'/>")},
    // An arrow turning back.
    {tMapAction::UndoSubset,
     TV_SVG("<path d='M7 8 H15 L17 9 L18.5 11 L19 13 L18.5 15 L17 17 L15 18 H9' fill='none' stroke='#2060b0' stroke-width='2.4'/>"
            "<polygon points='2.5,8 8.5,3 8.5,13' fill='#2060b0'/>")},
    // "1:1" in strokes.
    {tMapAction::OneToOneButton,
     TV_SVG("<rect x='1.5' y='3.5' width='21' height='17' rx='2' fill='#f4f4f4' stroke='#505050'/>"
            "<polyline points='4.5,9 7,7 7,17' stroke='#202020' stroke-width='2'/>"
            "<circle cx='12' cy='9.5' r='1.3' fill='#202020'/><circle cx='12' cy='14.5' r='1.3' fill='#202020'/>"
            "<polyline points='15,9 17.5,7 17.5,17' stroke='#202020' stroke-width='2'/>")},
    // Four arrows out to the corners: the whole data set.
    {tMapAction::FullDataSet,
     TV_SVG("<rect x='7' y='7' width='10' height='10' fill='#a8d8a0' stroke='#305030'/>"
            "<polyline points='2.5,7.5 2.5,2.5 7.5,2.5' stroke='#204080' stroke-width='2'/><line x1='2.5' y1='2.5' x2='7' y2='7' stroke='#204080' stroke-width='1.6'/>"
            "<polyline points='16.5,2.5 21.5,2.5 21.5,7.5' stroke='#204080' stroke-width='2'/><line x1='21.5' y1='2.5' x2='17' y2='7' stroke='#204080' stroke-width='1.6'/>"
            "<polyline points='2.5,16.5 2.5,21.5 7.5,21.5' stroke='#204080' stroke-width='2'/><line x1='2.5' y1='21.5' x2='7' y2='17' stroke='#204080' stroke-width='1.6'/>"
            "<polyline points='16.5,21.5 21.5,21.5 21.5,16.5' stroke='#204080' stroke-width='2'/><line x1='21.5' y1='21.5' x2='17' y2='17' stroke='#204080' stroke-width='1.6'/>")},
    // Cross hairs on the centre.
    {tMapAction::CenterMap,
     TV_SVG("<circle cx='12' cy='12' r='7.5' fill='none' stroke='#c02020' stroke-width='1.6'/>"
            "<line x1='12' y1='1.5' x2='12' y2='8' stroke='#202020' stroke-width='1.6'/><line x1='12' y1='16' x2='12' y2='22.5' stroke='#202020' stroke-width='1.6'/>"
            "<line x1='1.5' y1='12' x2='8' y2='12' stroke='#202020' stroke-width='1.6'/><line x1='16' y1='12' x2='22.5' y2='12' stroke='#202020' stroke-width='1.6'/>"
            "<circle cx='12' cy='12' r='1.5' fill='#c02020'/>")},
    // Bands of colour: what the map shows.
    {tMapAction::MapParameterButton,
     TV_SVG("<rect x='2.5' y='2.5' width='19' height='19' fill='#ffffff' stroke='#404040'/>"
            "<rect x='3' y='3' width='18' height='4.5' fill='#2050c0'/><rect x='3' y='7.5' width='18' height='4.5' fill='#30a040'/>"
            "<rect x='3' y='12' width='18' height='4.5' fill='#e0c030'/><rect x='3' y='16.5' width='18' height='4.5' fill='#a05020'/>")},
    // A grid.
    {tMapAction::GridButton,
     TV_SVG("<rect x='2.5' y='2.5' width='19' height='19' fill='#f0f6ff' stroke='#305080' stroke-width='1.4'/>"
            "<line x1='8.8' y1='2.5' x2='8.8' y2='21.5' stroke='#305080'/><line x1='15.2' y1='2.5' x2='15.2' y2='21.5' stroke='#305080'/>"
            "<line x1='2.5' y1='8.8' x2='21.5' y2='8.8' stroke='#305080'/><line x1='2.5' y1='15.2' x2='21.5' y2='15.2' stroke='#305080'/>")},
    // A ruler between two points.
    {tMapAction::DistanceButton,
     TV_SVG("<polygon points='1.5,17 17,1.5 22.5,7 7,22.5' fill='#f0d070' stroke='#705010' stroke-width='1.2'/>"
            "<line x1='5.5' y1='13' x2='8' y2='15.5' stroke='#705010'/><line x1='8.5' y1='10' x2='10' y2='11.5' stroke='#705010'/>"
            "<line x1='11.5' y1='7' x2='14' y2='9.5' stroke='#705010'/><line x1='14.5' y1='4' x2='16' y2='5.5' stroke='#705010'/>")},
    // "i" in a circle.
    {tMapAction::InfoButton,
     TV_SVG("<circle cx='12' cy='12' r='10' fill='#2868c0' stroke='#183c70'/>"
            "<circle cx='12' cy='6.8' r='1.6' fill='#ffffff'/><rect x='10.5' y='10' width='3' height='9' fill='#ffffff'/>")},
    // Two arrows in a circle: draw again.
    {tMapAction::ForceRedrawButton,
     TV_SVG("<path d='M4 11 L5 8 L7 5.5 L10 4 L13.5 4 L16.5 5.5 L18.5 8' fill='none' stroke='#208040' stroke-width='2.2'/>"
            "<polygon points='21,5 20.5,11.5 14.5,9' fill='#208040'/>"
            "<path d='M20 13 L19 16 L17 18.5 L14 20 L10.5 20 L7.5 18.5 L5.5 16' fill='none' stroke='#208040' stroke-width='2.2'/>"
            "<polygon points='3,19 3.5,12.5 9.5,15' fill='#208040'/>")},
};

#undef TV_SVG

}  // namespace

// Builds a new QString on each call, so the caller owns the text and may alter it without touching
// the table.
QString ToolbarIconSvg(tMapAction action) {
  // A linear search is enough for a table this short, and it needs no link between the numeric
  // values of the actions and the positions of the entries.
  for (const Picture& p : kPictures)
    if (p.action == action) return QString::fromLatin1(p.svg);
  // Reached when no entry matches. The null QString returned here also counts as empty, which is
  // what ToolbarIcon tests for.
  return QString();
}

// Does its own check for a missing picture, so callers can pass an action that has no entry and
// test the result with QIcon::isNull.
QIcon ToolbarIcon(tMapAction action) {
  const QString svg = ToolbarIconSvg(action);
  // The empty text is caught before SvgIcon, which therefore only receives text from the table.
  return svg.isEmpty() ? QIcon() : SvgIcon(svg);
}

}  // namespace tv::gui
