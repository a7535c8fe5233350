/*
 * Checks the recorder that turns drawing calls into records and a line-per-call text trace. One
 * fixed sequence of calls, drawSample, is replayed into recorders that keep, forward or stream it,
 * so their outputs can be compared as whole strings. Other tests pin the fixed text metrics and
 * settable resolution, and what happens when a stream refuses a line.
 */
#include "platform/recording_target.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "tests/font_request.h"

namespace curvix {

namespace {

// The order and number of calls matter: the tests expect 13 records and look up the pen at index
// 0, the font at 2 and the text at 10.
void drawSample(DrawTarget& target) {
  target.selectPen(Pen{2, Rgb{0, 160, 0}, 3});
  target.selectBrush(Brush{5, Rgb{255, 255, 255}});
  target.selectFont(timesFont(-13, 0));
  target.selectFixedFont();
  target.setBkColour(Rgb{255, 255, 255});
  target.setTextColour(Rgb{0, 0, 160});
  Rect clip{40, 93, 300, 240};
  target.setClip(&clip);
  target.setClip(nullptr);
  target.fillRect(Rect{0, 0, 400, 300}, Brush{5, Rgb{255, 255, 255}});
  target.rectangle(40, 93, 300, 240);
  // The length counts bytes: 17 up to the closing bracket, then backslash, newline, 0x01 and 0xe9
  // make 21. The last four, like the quotes, come out escaped in the trace.
  target.textOut(48, 109, "y1   = \"sin\"(a*x)\\\n\x01\xe9", 21);
  target.moveTo(-5, 7);
  target.lineTo(12, -3);
}

TEST(RecordingTarget, TraceFormat) {
  RecordingTarget target;
  drawSample(target);
  EXPECT_EQ(target.trace(),
            "Pen 2\n"
            "Brush 5\n"
            "Font \"Times New Roman\" -13 0\n"
            "Font fixed\n"
            "BkColour 255 255 255\n"
            "TextColour 0 0 160\n"
            "Clip 40 93 300 240\n"
            "Clip off\n"
            "FillRgn 0 0 400 300 5\n"
            "Rectangle 40 93 300 240\n"
            "TextOut 48 109 \"y1   = \\\"sin\\\"(a*x)\\\\\\n\\u0001\\u00e9\"\n"
            "MoveTo -5 7\n"
            "LineTo 12 -3\n");
}

TEST(RecordingTarget, RecordsKeepTheArguments) {
  RecordingTarget target;
  drawSample(target);
  const auto& records = target.records();
  ASSERT_EQ(records.size(), 13u);
  EXPECT_EQ(records[0].op, DrawOp::Pen);
  // The pen's 3 and its colour are checked here because the trace line, "Pen 2", shows neither.
  EXPECT_EQ(records[0].b, 3);
  EXPECT_EQ(records[0].colour, (Rgb{0, 160, 0}));
  EXPECT_EQ(target.textOf(records[2]), "Times New Roman");
  EXPECT_EQ(target.textOf(records[10]).size(), 21u);
  target.clear();
  EXPECT_TRUE(target.records().empty());
  EXPECT_EQ(target.trace(), "");
}

TEST(RecordingTarget, TextLengthLimitsWhatIsRecorded) {
  RecordingTarget target;
  target.textOut(1, 2, "abcdef", 3);
  target.textOut(1, 2, "abc", 0);
  EXPECT_EQ(target.trace(), "TextOut 1 2 \"abc\"\nTextOut 1 2 \"\"\n");
}

TEST(RecordingTarget, FixedMetrics) {
  RecordingTarget target;
  target.selectFont(timesFont(-117, 80));
  // Width is 8 per character, 5 * 8 = 40, and the height stays 16 although the selected font asks
  // for -117.
  EXPECT_EQ(target.textExtent("hello", 5), (Size{40, 16}));
  EXPECT_EQ(target.textExtent("", 0), (Size{0, 16}));
  EXPECT_EQ(target.textMetrics().averageCharWidth, 8);
  EXPECT_EQ(target.textMetrics().height, 16);
  EXPECT_EQ(target.metricsOf(timesFont(-13, 0)).averageCharWidth, 8);
  EXPECT_EQ(target.dotsPerInchX(), 96);
  EXPECT_EQ(target.dotsPerInchY(), 96);
  target.setDotsPerInch(600, 300);
  EXPECT_EQ(target.dotsPerInchX(), 600);
  EXPECT_EQ(target.dotsPerInchY(), 300);
  EXPECT_TRUE(target.records().size() == 1);  // measuring records nothing
}

TEST(RecordingTarget, ForwardsAndMeasuresThroughTheForwardedTarget) {
  RecordingTarget inner;
  inner.setDotsPerInch(600, 600);
  RecordingTarget outer(&inner);
  drawSample(outer);
  EXPECT_EQ(outer.trace(), inner.trace());
  // The outer recorder was never given a resolution, so 600 can only come from the inner one.
  EXPECT_EQ(outer.dotsPerInchX(), 600);
  EXPECT_EQ(outer.textExtent("ab", 2), (Size{16, 16}));
}

// Streamed, each operation goes out as its line when it happens and nothing is kept: the same
// text as the trace of a recorder that keeps everything.
TEST(RecordingTarget, StreamedLinesAreTheTrace) {
  RecordingTarget kept;
  drawSample(kept);
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  RecordingTarget streamed;
  streamed.streamTo(file);
  drawSample(streamed);
  EXPECT_TRUE(streamed.records().empty());
  EXPECT_EQ(streamed.streamError(), 0);
  // Flushing explicitly lets a failed write show up here; rewind would clear the error indicator
  // without reporting it.
  ASSERT_EQ(std::fflush(file), 0);
  std::rewind(file);
  std::string text;
  char buffer[256];
  while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, file))
    text.append(buffer, got);
  std::fclose(file);
  EXPECT_EQ(text, kept.trace());
}

// A line that cannot be written is kept as the stream's error, and nothing more is tried.
TEST(RecordingTarget, FirstFailedLineIsTheStreamsError) {
  std::FILE* full = std::fopen("/dev/full", "w");
  if (full == nullptr) GTEST_SKIP() << "no /dev/full here";
  // Without a buffer the write fails during moveTo itself, not at some later flush.
  std::setvbuf(full, nullptr, _IONBF, 0);
  RecordingTarget streamed;
  streamed.streamTo(full);
  streamed.moveTo(1, 2);
  EXPECT_EQ(streamed.streamError(), ENOSPC);
  // With the indicator cleared, an error seen after lineTo could only come from a new write.
  std::clearerr(full);
  streamed.lineTo(3, 4);
  EXPECT_EQ(std::ferror(full), 0) << "written after the failure";
  EXPECT_EQ(streamed.streamError(), ENOSPC);
  EXPECT_TRUE(streamed.records().empty());
  std::fclose(full);
}

}  // namespace

}  // namespace curvix
