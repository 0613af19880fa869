#pragma once
// The co-trending program's forms, in the order a user meets them:
// VDRIFTPAIR2 (the options, the rank test and the choice of r), VDRIFTPAIR1
// (the results and what to do next), VDRIFTPAIR4 (tests of restrictions on
// the co-trending vectors), VDRIFTPAIR3 (the trend relations) and the plots
// VDRIFTPAIRPlot1 to VDRIFTPAIRPlot4. Each receives the pass the form
// before it filled and hands it on.
#include <Eigen/Core>
#include <string>
#include <vector>

#include "num/cotrending/cotrending.h"

namespace tav {

struct DriftpairPass {
  std::vector<std::string> names;
  Eigen::MatrixXd z;  // n x k, the chosen sample
  std::string firstLabel, lastLabel;
  std::string resultsText;  // the selection's description, then the results as they grow
  CotrendingAnalysis analysis;
  int rank = 0;
  TrendRelations relations;  // of the last relation form, empty before
  int current = 1;           // the relation or series to plot next, from 1
};

void RegisterDriftpairForms();
void StartDriftpair();
void StartDriftpairSession();

void ShowDriftpairOptions(const DriftpairPass& pass);
void ShowDriftpairMenu(const DriftpairPass& pass);
void ShowDriftpairRestrictions(const DriftpairPass& pass);
void ShowDriftpairRelations(const DriftpairPass& pass);
// kind 1 F(x), 2 F'(x), 3 a relation, 4 a nonlinear trend.
void ShowDriftpairPlot(const DriftpairPass& pass, int kind);
// The results as Done writes them to the output text (or says where they
// went); the forms after the results write them so when the frame is
// closed on them.
void WriteDriftpairResults(const std::string& text);

}  // namespace tav
