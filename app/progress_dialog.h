// The progress of a long plot in the windowed program: once a plot has run for half a second, a
// Qt progress dialog with a Cancel button shows how far it is, and the events of every window
// are processed at each report, so that they stay responsive. A shorter plot shows nothing and
// processes no events: it behaves as a plot without progress does.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>
#include <QString>
#include <memory>

#include "render/plot_progress.h"

namespace curvix {

class PlotProgressDialog : public PlotProgress {
 public:
  explicit PlotProgressDialog(QWidget* owner) : owner_(owner) {}
  ~PlotProgressDialog() override;

  // How long a plot runs before the dialog shows; tests shorten it.
  void setDelay(int milliseconds) { delay_ = milliseconds; }
  // What the dialog of the next plot says, for that plot alone; an empty text is the plain
  // "Plotting...".
  void nameNextPlot(const QString& text) { nextLabel_ = text; }
  // The dialog while it shows, else null.
  QProgressDialog* dialog() const { return dialog_.get(); }

  void begin(std::int64_t total) override;
  bool proceed(std::int64_t done, std::int64_t total) override;
  void end() override;

 private:
  QPointer<QWidget> owner_;
  int delay_ = 500;
  QString nextLabel_;
  QString label_;
  QElapsedTimer timer_;
  std::unique_ptr<QProgressDialog> dialog_;
};

}  // namespace curvix
