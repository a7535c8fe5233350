// A window, print jobs and printers for tests: the window's screen target is a recording
// target, the questions are answered from a script and every box shown is written down; a job
// records onto a page target of its own, and the printers give a chosen name and such jobs.
#pragma once

#include <cstdio>
#include <deque>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/printer.h"
#include "platform/recording_target.h"
#include "platform/window.h"

namespace curvix {

struct ShownBox {
  std::string text, caption;
  bool operator==(const ShownBox&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const ShownBox& box) {
    return out << '"' << box.text << "\" / \"" << box.caption << '"';
  }
};

class FakeWindow : public Window {
 public:
  explicit FakeWindow(int width = 400, int height = 300) : client{0, 0, width, height} {}

  DrawTarget* takeScreenTarget() override {
    ++taken;
    return &screen;
  }
  void releaseScreenTarget(DrawTarget* target) override {
    if (target == &screen) ++released;
  }
  Rect clientRect() override { return client; }
  void invalidate() override { ++invalidated; }
  bool askYesNo(const char* text, const char* caption) override {
    boxes.push_back({text, caption});
    if (answers.empty()) return false;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
  }
  void showNote(const char* text, const char* caption) override {
    boxes.push_back({text, caption});
  }

  RecordingTarget screen;
  Rect client;
  std::deque<bool> answers;
  std::vector<ShownBox> boxes;
  int taken = 0, released = 0, invalidated = 0;
};

class FakeJob : public PrintJob {
 public:
  FakeJob(RecordingTarget& page, Size size, const bool& succeeds, int& finished)
      : page_(page), size_(size), succeeds_(succeeds), finished_(finished) {}
  DrawTarget& target() override { return page_; }
  Size pageSize() override { return size_; }
  bool finish() override {
    ++finished_;
    return succeeds_;
  }

 private:
  RecordingTarget& page_;
  Size size_;
  const bool& succeeds_;  // read when the job finishes
  int& finished_;
};

class FakePrinters : public Printers {
 public:
  bool defaultPrinterName(char* buffer, int size) override {
    if (!hasDefault) return false;
    std::snprintf(buffer, size, "%s", entry.c_str());
    return true;
  }
  std::unique_ptr<PrintJob> startJob(const char* printerName) override {
    opened.push_back(printerName);
    if (!opens) return nullptr;
    return std::make_unique<FakeJob>(page, pageSize, finishes, finished);
  }

  bool hasDefault = true;
  std::string entry = "Laser,winspool,LPT1:";
  bool opens = true;
  bool finishes = true;
  Size pageSize{4800, 6400};
  RecordingTarget page;
  std::vector<std::string> opened;
  int finished = 0;
};

}  // namespace curvix
