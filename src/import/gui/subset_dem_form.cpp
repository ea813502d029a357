/*
 * Shows a preview of the dataset in the slot that the fields name and lets a drag on it pick a
 * rectangle. The preview widget feeds mouse positions to its drag state and copies that state's
 * text to the form's label. A release the drag accepts goes to Finished, which keeps the rectangle
 * and closes the dialog; WriteFields then returns it as text, in preview pixels.
 */
#include "import/gui/subset_dem_form.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "core/dem_dataset.h"
#include "core/open_dems.h"
#include "shell/dialog_fields.h"
#include "shell/gui/qt_text.h"
#include "shell/text.h"

namespace tv::gui {

// One pixel per preview cell; the rubber band follows the drag.
class TSubsetPreview : public QWidget {
public:
  // The form builds this widget before its status label, so the constructor must not touch
  // form_->status_; the mouse handlers may, since events arrive once the form is complete.
  TSubsetPreview(QImage image, TSubsetDEMForm* form) : QWidget(form), image_(std::move(image)), form_(form) {
    setObjectName(QStringLiteral("Preview"));
    // The widget is exactly the image's size, so mouse positions need no scaling; a null image
    // leaves a single pixel.
    setFixedSize(image_.isNull() ? QSize(1, 1) : image_.size());
    setCursor(Qt::CrossCursor);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.drawImage(0, 0, image_);
    if (drag_.Dragging()) {
      const tPixelRect r = drag_.Rect();
      p.setPen(QPen(Qt::red, 1));
      p.drawRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
  }
  void mousePressEvent(QMouseEvent* e) override {
    drag_.Press(e->position().toPoint().x(), e->position().toPoint().y());
    form_->status_->setText(ToQt(drag_.Status()));
    update();
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    drag_.Move(e->position().toPoint().x(), e->position().toPoint().y());
    update();
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    const bool done = drag_.Release(e->position().toPoint().x(), e->position().toPoint().y());
    form_->status_->setText(ToQt(drag_.Status()));
    update();
    // A release that the drag turns down leaves the window open for another press.
    if (done) form_->Finished(drag_.Rect());
  }

private:
  QImage image_;
  TSubsetDEMForm* form_;
  tSubsetDrag drag_;
};

namespace {

QImage PreviewImage(const std::vector<DialogField>& fields) {
  std::int32_t slot = 0;
  FieldInt32(fields, "slot", slot);
  const tDEMDataSet* dem = OpenDEMs(slot);
  if (!dem) return QImage();
  const std::vector<std::uint32_t> pixels = BuildSubsetPreview(*dem);
  const int w = dem->DEMHeader.ColCount, h = dem->DEMHeader.RowCount;
  // The copy below reads w * h pixels, so a preview of another size is dropped rather than read
  // past its end.
  if (pixels.size() != std::size_t(w) * std::size_t(h)) return QImage();
  QImage image(w, h, QImage::Format_RGB32);
  // Row y starts at pixel y * w: with w = 300, row 2 starts at 600. The target comes from
  // scanLine, which gives the start of the image's own row.
  for (int y = 0; y < h; ++y)
    std::copy_n(pixels.data() + std::size_t(y) * std::size_t(w), w,
                reinterpret_cast<std::uint32_t*>(image.scanLine(y)));
  return image;
}

}  // namespace

TSubsetDEMForm::TSubsetDEMForm(const std::vector<DialogField>& fields, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(ToQt(FieldValue(fields, "caption", "DEM")));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The dialog keeps to its size hint and cannot be resized, so the preview is neither cut nor
  // surrounded by spare space.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  preview_ = new TSubsetPreview(PreviewImage(fields), this);
  layout->addWidget(preview_);
  status_ = new QLabel(QStringLiteral("Press at NW corner"), this);
  status_->setObjectName(QStringLiteral("Status"));
  layout->addWidget(status_);
}

QWidget* TSubsetDEMForm::Preview() const { return preview_; }

void TSubsetDEMForm::Finished(const tPixelRect& r) {
  // Stored before accept(), which ends the dialog, so that the rectangle is in place when the
  // fields are written.
  picked_ = r;
  accept();
}

void TSubsetDEMForm::WriteFields(std::vector<DialogField>& fields) const {
  SetFieldValue(fields, "left", IntToText(picked_.left));
  SetFieldValue(fields, "right", IntToText(picked_.right));
  SetFieldValue(fields, "top", IntToText(picked_.top));
  SetFieldValue(fields, "bottom", IntToText(picked_.bottom));
}

}  // namespace tv::gui
