#include "app/progress_dialog.h"

#include <QCoreApplication>

namespace curvix {

namespace {

// The bar's steps: fine enough for a smooth bar, coarse enough for an int.
constexpr int kSteps = 1000;

}  // namespace

PlotProgressDialog::~PlotProgressDialog() = default;

void PlotProgressDialog::begin(std::int64_t) {
  dialog_.reset();
  label_ = nextLabel_.isEmpty() ? QStringLiteral("Plotting...") : nextLabel_;
  nextLabel_.clear();
  timer_.start();
}

bool PlotProgressDialog::proceed(std::int64_t done, std::int64_t total) {
  if (!dialog_) {
    if (timer_.elapsed() < delay_) return true;
    // Not modal: the other windows stay usable while the plot runs.
    dialog_ =
        std::make_unique<QProgressDialog>(label_, QStringLiteral("Cancel"), 0, kSteps, owner_);
    dialog_->setWindowTitle(QStringLiteral("curvix"));
    dialog_->setWindowModality(Qt::NonModal);
    dialog_->setMinimumDuration(0);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->show();
  }
  dialog_->setValue(total > 0 ? int(done * kSteps / total) : 0);
  QCoreApplication::processEvents();
  return !dialog_->wasCanceled();
}

void PlotProgressDialog::end() {
  dialog_.reset();
}

}  // namespace curvix
