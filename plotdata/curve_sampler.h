// Evaluates graph `graphIndex` of the fdata sheet at one x: writes the statement text that
// assigns x, the parameters and the formula, runs the calculator on it and reads the result
// back from the symbol table.
#pragma once

#include "plotdata/param_sheet.h"

class CurveSampler {
 public:
  explicit CurveSampler(const ParamSheet& sheet);
  virtual ~CurveSampler();

  virtual double valueAt(double x);

  const ParamSheet& sheet;
  int parameterCount = 5;
  int graphCount = 0;  // nf read as an integer, at most 5; no lower bound
  int graphIndex = 1;
  int lastFailed = 0;
};
