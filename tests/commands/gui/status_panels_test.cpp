// The main window's status panels: a long readout widens its panel instead
// of being cut, and every panel's tooltip holds its whole text.
#include <QLabel>
#include <QtTest>
#include <memory>

#include "commands/gui/main_window.h"
#include "shell/gui/qt_session.h"
#include "shell/session.h"
#include "shell/startup.h"
#include "support/test_env.h"

using tv::gui::Twmdem;

class StatusPanelsTest : public QObject {
  Q_OBJECT
  std::unique_ptr<tvtest::FreshHome> home_;
  std::unique_ptr<tv::gui::QtSession> session_;
  std::unique_ptr<Twmdem> window_;
  tv::SessionServices* previous_ = nullptr;

private slots:
  void initTestCase() {
    home_ = std::make_unique<tvtest::FreshHome>();
    tv::StartUp("No default printer");
    session_ = std::make_unique<tv::gui::QtSession>();
    previous_ = tv::SetSession(session_.get());
    window_ = std::make_unique<Twmdem>(session_.get());
    window_->resize(1600, 900);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  }
  void cleanupTestCase() {
    window_.reset();
    tv::SetSession(previous_);
  }

  void longTextWidensItsPanelAndIsItsTooltip() {
    const std::string readout =
        "11S 500015E 4000015N   35\xB0" "08'24.52\"N  117\xB0" "00'00.00\"W   11SNV0001500015   WGS84 z= 0.01 m";
    for (int panel = 0; panel < 4; ++panel) {
      tv::SetStatusPanel(panel, readout);
      QApplication::processEvents();
      QLabel* label = window_->StatusPanel(panel);
      QCOMPARE(label->toolTip(), label->text());
      QVERIFY(label->text().endsWith(QLatin1String("z= 0.01 m")));
      const int needed = label->fontMetrics().horizontalAdvance(label->text());
      QVERIFY2(label->contentsRect().width() >= needed,
               qPrintable(QString("panel %1: %2 < %3").arg(panel).arg(label->contentsRect().width()).arg(needed)));
      tv::SetStatusPanel(panel, "");
    }
    // Short text keeps the panel's usual width.
    tv::SetStatusPanel(1, "x");
    QApplication::processEvents();
    QVERIFY(window_->StatusPanel(1)->width() >= Twmdem::kStatusPanelWidths[1]);
  }
};

QTEST_MAIN(StatusPanelsTest)
#include "status_panels_test.moc"
