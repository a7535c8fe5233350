// Draws a whole plot onto a surface, or, while the mouse moves over a plotted window,
// rewrites the read-out panel with the coordinates and the graph values under the mouse.
// Everything a plot reads comes in its request; the driver keeps nothing between plots.
#pragma once

#include <cstdint>

#include "render/plot_surface.h"

namespace curvix {

class CurveSampler;
class PlotProgress;
class PrintJob;
struct Calculator;
struct ParamSheet;

enum class PlotMode {
  Full,     // the frame, the curves, the parameters and the legend
  Readout,  // the read-out panel alone, and only over a completed full screen plot
};

// How a full plot draws its curves.
enum class CurveMode {
  Sampled,  // a polyline through the sheet's n + 1 evenly spaced samples
  Exact,    // column by column, missing nothing in view and joining nothing across a jump
};

// What the curves of an exact-curves plot evaluated, added up over the plots it is given to.
struct ExactCurveCounts {
  std::int64_t enclosures = 0;  // of a graph over an interval of x
  std::int64_t samples = 0;     // of the calculator, for graphs drawn by sampling
};

// What the caller keeps for its window between plots, read and set by the driver.
struct PlotState {
  // A full plot of the window's screen was completed, so the read-out may be drawn over it.
  bool plotted = false;
  // The graph panel and its world as that plot drew them, which the mouse's view changes map
  // the window's pixels with.
  PanelArea graphPanel{};
  WorldWindow graphWorld{};
};

// A client position in device units.
struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

struct PlotRequest {
  const ParamSheet& fdata;  // parameters, graph count and formulas
  const ParamSheet& gdata;  // scale, ticks, points and titles
  Calculator& calculator;   // evaluates the formulas
  PlotState& state;         // of the window plotted on
  Medium medium = Medium::Screen;
  PlotMode mode = PlotMode::Full;
  Point mouse{};                     // the read-out's client position
  PlotProgress* progress = nullptr;  // reports and stops a full plot; null for none
  // On the printer medium, the page the plot goes onto and how; without a page (the print was
  // declined) the plot, laid out as on paper, goes onto the window. The caller opens the job
  // and finishes it after the plot.
  PrintJob* page = nullptr;
  Colour colour = Colour::Full;
  CurveMode curves = CurveMode::Sampled;
  ExactCurveCounts* counts = nullptr;  // adds up an exact-curves plot's evaluations; null for none
};

// The pen of graphs 1 to 5 (kGraphPens[0] is graph 1's), also the colour of its legend line.
constexpr int kMaxGraphs = 5;
constexpr Ink kGraphPens[kMaxGraphs] = {Ink::Magenta, Ink::DarkBlue, Ink::DarkGreen, Ink::DarkRed,
                                        Ink::Red};

// Draws what the request asks for; a plot on the printer medium leaves the surface finished.
void plotGraphs(PlotSurface& surface, const PlotRequest& request);
// The sampler's current graph from x0 to x1 as a polyline of n steps, broken at every sample
// without a place on the plot (curve_pen.h).
void plotCurve(PlotSurface& surface, CurveSampler& sampler, double x0, double x1, int n);

}  // namespace curvix
