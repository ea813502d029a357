// Lets a GUI test act on a modal window it is about to open: the action runs
// inside the window's own event loop once the window is the active modal
// widget.
#pragma once

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace tvtest {

// Runs `act` on the next modal window that appears (other than `notThis`).
inline void WhenModal(std::function<void(QWidget*)> act, QWidget* notThis = nullptr) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  QPointer<QWidget> skip(notThis);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, act, skip] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == skip.data() || !modal->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    act(modal);
  });
  timer->start();
}

// Runs the actions one after the other, each on the next modal window.
inline void WhenModalSequence(std::vector<std::function<void(QWidget*)>> acts) {
  auto shared = std::make_shared<std::vector<std::function<void(QWidget*)>>>(std::move(acts));
  auto step = std::make_shared<std::function<void(std::size_t, QWidget*)>>();
  *step = [shared, step](std::size_t i, QWidget* previous) {
    if (i >= shared->size()) return;
    WhenModal(
        [shared, step, i](QWidget* w) {
          (*shared)[i](w);
          (*step)(i + 1, w);
        },
        previous);
  };
  (*step)(0, nullptr);
}

}  // namespace tvtest
