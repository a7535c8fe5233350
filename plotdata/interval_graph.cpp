#include "plotdata/interval_graph.h"

namespace curvix {

std::unique_ptr<IntervalGraph> IntervalGraph::compile(const ParamSheet&, int) {
  return nullptr;
}

}  // namespace curvix
