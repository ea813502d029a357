#include "shell/gui/title_width.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QVariant>
#include <QWidget>
#include <algorithm>

namespace tv::gui {

namespace {

// Title bars are drawn by the window manager, often in a bold face of the
// title font: the wider of that and the application's bold font is taken.
int TitleTextWidth(const QString& title) {
  QFont titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
  QFont appFont = QApplication::font();
  titleFont.setBold(true);
  appFont.setBold(true);
  return std::max(QFontMetrics(titleFont).horizontalAdvance(title),
                  QFontMetrics(appFont).horizontalAdvance(title));
}

constexpr const char* kFilterName = "TitleFitFilter";
constexpr const char* kTitleSpacerProperty = "titleFitSpacer";

// A window whose size its layout fixes would undo a minimum width: the
// title's width goes into the layout instead, as a spacer (across a grid's
// last row), added once and resized to the current title.
void WidenThroughLayout(QWidget& window, QLayout& layout) {
  const QMargins m = layout.contentsMargins();
  const int wanted = std::max(0, TitleFitWidth(window.windowTitle()) - m.left() - m.right());
  auto* spacer = static_cast<QSpacerItem*>(window.property(kTitleSpacerProperty).value<void*>());
  if (!spacer) {
    spacer = new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
    if (auto* grid = qobject_cast<QGridLayout*>(&layout))
      grid->addItem(spacer, grid->rowCount(), 0, 1, std::max(1, grid->columnCount()));
    else
      layout.addItem(spacer);
    window.setProperty(kTitleSpacerProperty, QVariant::fromValue<void*>(spacer));
  } else {
    spacer->changeSize(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
  }
  layout.invalidate();
}

bool LayoutFixesTheSize(const QWidget& window) {
  return window.layout() && window.layout()->sizeConstraint() == QLayout::SetFixedSize;
}

class TitleFitFilter : public QObject {
public:
  explicit TitleFitFilter(QObject* parent) : QObject(parent) { setObjectName(kFilterName); }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::Show && type != QEvent::WindowTitleChange) return false;
    // A message box sizes itself to its title as it is shown.
    if (qobject_cast<QMessageBox*>(watched)) return false;
    if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && dialog->isWindow()) {
      if (LayoutFixesTheSize(*dialog))
        WidenThroughLayout(*dialog, *dialog->layout());
      else
        FitWidthToTitle(*dialog);
    }
    return false;
  }
};

}  // namespace

int TitleFitWidth(const QString& title) {
  if (title.isEmpty()) return 0;
  const int line = QFontMetrics(QApplication::font()).height();
  // Icon, close, minimise and maximise buttons, and the frame's edges.
  const int frameRoom = 6 * line;
  return TitleTextWidth(title) + frameRoom;
}

void FitWidthToTitle(QWidget& window) {
  const int wanted = std::min(TitleFitWidth(window.windowTitle()), window.maximumWidth());
  if (window.minimumWidth() < wanted) window.setMinimumWidth(wanted);
  if (window.width() < wanted) window.resize(wanted, window.height());
}

void FitDialogsToTheirTitles() {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!app) return;
  // Owned by the application; one per application object.
  if (app->findChild<QObject*>(QLatin1String(kFilterName), Qt::FindDirectChildrenOnly)) return;
  app->installEventFilter(new TitleFitFilter(app));
}

}  // namespace tv::gui
