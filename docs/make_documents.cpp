// Writes the suite's documents into the main folder at build time:
//   make_documents <main folder>
// makes <main folder>/INFCRIT.PDF, NLTRANS.PDF, CATFIT.PDF, CENSFITINFO.PDF,
// HAZFITA.PDF, HAZFITB.PDF, SHAPETST.PDF, BINOMIAL.PDF, FLEXMEAN.PDF,
// SMOOTHFIT.PDF, FLEXDENS.PDF and HUMPVIEW_HELP.PDF, and the
// pages the main program's Help menu opens, HELP.HTM and DATA.HTM, from the
// texts in text/documents/. Each file is written in full or not at all.
#include <QByteArray>
#include <QFont>
#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QString>
#include <QTextDocument>
#include <cstdio>
#include <string>

#include "text/documents/discrete_distributions_document.h"
#include "text/documents/discrete_models_document.h"
#include "text/documents/document_texts.h"
#include "text/documents/hazard_documents.h"
#include "text/documents/nonparametric_documents.h"
#include "text/documents/tobit_document.h"
#include "text/icm/shapetst_text.h"

namespace {

bool WriteDocument(const QString& path, const QString& title, const std::string& html) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    std::fprintf(stderr, "make_documents: cannot write %s\n", qPrintable(path));
    return false;
  }
  {
    QPdfWriter writer(&file);
    writer.setTitle(title);
    writer.setCreator("Tavolin");
    writer.setResolution(300);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20),
                                     QPageLayout::Millimeter));
    QTextDocument document;
    QFont font("Sans Serif");
    font.setPointSizeF(10);
    document.setDefaultFont(font);
    document.setHtml(QString::fromStdString(html));
    document.print(&writer);
  }
  if (!file.commit()) {
    std::fprintf(stderr, "make_documents: cannot write %s\n", qPrintable(path));
    return false;
  }
  return true;
}

bool WritePage(const QString& path, const std::string& title, const std::string& body) {
  QSaveFile file(path);
  const QByteArray bytes = QByteArray::fromStdString(tav::HtmlPage(title, body));
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    std::fprintf(stderr, "make_documents: cannot write %s\n", qPrintable(path));
    return false;
  }
  return true;
}

}  // namespace

// The discrete dependent variable program's document, beside the others.
static bool WriteDiscreteModelsDocument(const QString& folder) {
  return WriteDocument(folder + "/CATFIT.PDF", "Discrete dependent variable models", tav::DiscreteModelsDocument());
}

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_documents <main folder>\n");
    return 2;
  }
  // The build runs without a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QString folder = QString::fromLocal8Bit(argv[1]);
  bool ok = WriteDocument(folder + "/INFCRIT.PDF", "The Akaike, Hannan-Quinn and Schwarz information criteria",
                          tav::InformationCriteriaDocument());
  ok = WriteDocument(folder + "/NLTRANS.PDF", "Transformations of the nonlinear model language",
                     tav::TransformationDocument()) &&
       ok;
  ok = WriteDiscreteModelsDocument(folder) && ok;
  ok = WriteDocument(folder + "/CENSFITINFO.PDF", "When a Tobit model applies", tav::TobitRefusalDocument()) && ok;
  ok = WriteDocument(folder + "/HAZFITA.PDF", "Proportional hazard models of right-censored durations",
                     tav::RightCensoredHazardDocument()) &&
       ok;
  ok = WriteDocument(folder + "/HAZFITB.PDF", "Proportional hazard models of interval-censored durations",
                     tav::IntervalCensoredHazardDocument()) &&
       ok;
  ok = WriteDocument(folder + "/SHAPETST.PDF", "The ICM test of model correctness with chosen instruments",
                     tav::ShapetstHelpDocument()) &&
       ok;
  ok = WriteDocument(folder + "/BINOMIAL.PDF", "Binomial numbers and related distributions",
                     tav::DiscreteDistributionsDocument()) &&
       ok;
  ok = WriteDocument(folder + "/FLEXMEAN.PDF", "SMINK density and regression estimators",
                     tav::SminkRegressionDocument()) &&
       ok;
  ok = WriteDocument(folder + "/SMOOTHFIT.PDF", "Kernel regression", tav::KernelRegressionDocument()) && ok;
  ok = WriteDocument(folder + "/FLEXDENS.PDF", "SMINK density estimation", tav::SminkDensityDocument()) && ok;
  ok = WriteDocument(folder + "/HUMPVIEW_HELP.PDF", "Kernel density estimation", tav::KernelDensityDocument()) && ok;
  ok = WritePage(folder + "/HELP.HTM", "Tavolin: how the suite is used", tav::HelpDocument()) && ok;
  ok = WritePage(folder + "/DATA.HTM", "How to get data into Tavolin", tav::GettingDataDocument()) && ok;
  return ok ? 0 : 1;
}
