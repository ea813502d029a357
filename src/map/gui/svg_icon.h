// Small SVG pictures drawn with QPainter, enough for the toolbar icons this
// program draws for itself: rect, circle, line, polyline, polygon and path
// (M, L, H, V and Z, absolute or relative) with fill, stroke and
// stroke-width, on a square viewBox. Anything else in the text is skipped.
#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

namespace tv::gui {

// The picture on a transparent square of `pixels` a side; false when the
// text is not well-formed XML.
bool RenderSvgIcon(const QString& svg, int pixels, QImage& out);
// An icon of 24 and 48 pixels (for high-density screens) from the text.
QIcon SvgIcon(const QString& svg);

}  // namespace tv::gui
