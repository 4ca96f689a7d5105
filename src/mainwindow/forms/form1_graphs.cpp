#include <QAction>

#include "graphs/chain_graphs.h"
#include "graphs/forms/frm_graph.h"
#include "mainwindow/forms/form1.h"
#include "reports/report_context.h"
#include "session/session.h"

namespace tavri {

FrmGraph* Form1::GraphWindow() {
  if (!frmGraph_) {
    auto onEntry = [this](const std::string& text) {
      GraphContext c{session_, ui_, [this]() -> tavri::GraphWindow& { return *GraphWindow(); }, {}, {}, {}};
      FacilEntry(c, text);
    };
    frmGraph_ = new FrmGraph(session_, ui_, onEntry, this);
    connect(frmGraph_, &QObject::destroyed, this, [this] { frmGraph_ = nullptr; });
  }
  return frmGraph_;
}

void Form1::ConnectGraphCommands() {
  auto on = [this](const char* name, void (*command)(GraphContext&)) {
    if (auto* action = findChild<QAction*>(name)) {
      connect(action, &QAction::triggered, this, [this, command] {
        ReportContext ctx = ReportCtx();
        GraphContext c{session_,
                       ui_,
                       [this]() -> tavri::GraphWindow& { return *GraphWindow(); },
                       [this] { return PrepareDisplay(); },
                       ctx.chooseChains,
                       [this] { CheckLast(); }};
        command(c);
      });
    }
  };
  on("mnuGraphChainMSpie", GraphChainMSpie);
  on("mnuGraphFVPie", GraphFVPie);
  on("mnuGraphChainMSbar", GraphChainMSbar);
  on("mnuGraphImageBar", GraphImageBar);
  on("mnuGraphVolPer", GraphVolPer);
  on("mnuGraphFacilRatBar", GraphFacilRatBar);
  on("mnuGraphCurve", GraphCurve);
}

}  // namespace tavri
