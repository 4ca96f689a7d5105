/*
 * Ties the graph menu items to their commands and keeps the two windows those commands draw in. A
 * click builds a fresh context on the stack, made of the session, the user interface and
 * callbacks, and hands it to the command, which can ask for its window through one of those
 * callbacks. A window is made at the first request and reused until it is destroyed. Destruction
 * sets the pointer here back to null, so DeleteGraphWindows has to run while the main window's
 * members still exist.
 */
#include <QAction>

#include "graphs/chain_graphs.h"
#include "graphs/dirt_value.h"
#include "graphs/growth_graph.h"
#include "graphs/forms/frm_dirt_value.h"
#include "graphs/forms/frm_graph.h"
#include "graphs/forms/frm_theme_facil.h"
#include "graphs/lifestyle_graphs.h"
#include "mainwindow/forms/form1.h"
#include "reports/prepare_report.h"
#include "reports/report_context.h"
#include "session/session.h"
#include "ui/menu_action.h"

namespace tavri {

FrmGraph* Form1::GraphWindow() {
  if (!frmGraph_) {
    auto onEntry = [this](const std::string& text) {
      // An entry made in the graph window needs a context of its own, since the one that opened
      // the graph ended with its menu click. The display, chain choice and last edit callbacks are
      // left empty here.
      GraphContext c{session_, ui_, [this]() -> tavri::GraphWindow& { return *GraphWindow(); }, {}, {}, {}};
      FacilEntry(c, text);
    };
    frmGraph_ = new FrmGraph(session_, ui_, onEntry, this);
    // Without this reset the next request would return a pointer to a deleted window.
    connect(frmGraph_, &QObject::destroyed, this, [this] { frmGraph_ = nullptr; });
  }
  return frmGraph_;
}

void Form1::DeleteGraphWindows() {
  // The graph windows clear their pointers here when destroyed: they go while this window is
  // still whole, not among the children the base class deletes.
  delete frmGraph_;
  delete frmDirtValue_;
}

FrmDirtValue* Form1::DirtValueWindow() {
  if (!frmDirtValue_) {
    frmDirtValue_ = new FrmDirtValue(
        session_, ui_,
        [this] {
          // Lets the dialog bring the main window back to the front, even if it was hidden.
          show();
          raise();
          activateWindow();
        },
        this);
    connect(frmDirtValue_, &QObject::destroyed, this, [this] { frmDirtValue_ = nullptr; });
  }
  return frmDirtValue_;
}

void Form1::ConnectGraphCommands() {
  auto on = [this](const char* name, void (*command)(GraphContext&)) {
    ConnectMenuItem(*this, name, [this, command] {
      ReportContext ctx = ReportCtx();
      GraphContext c{session_,
                     ui_,
                     [this]() -> tavri::GraphWindow& { return *GraphWindow(); },
                     [this] { return PrepareDisplay(); },
                     ctx.chooseChains,
                     [this] { CheckLast(); },
                     [this] {
                       ReportContext report = ReportCtx();
                       return PrepareReport(report);
                     }};
      command(c);
    });
  };
  on("mnuGraphChainMSpie", GraphChainMSpie);
  on("mnuGraphFVPie", GraphFVPie);
  on("mnuGraphChainMSbar", GraphChainMSbar);
  on("mnuGraphImageBar", GraphImageBar);
  on("mnuGraphVolPer", GraphVolPer);
  on("mnuGraphFacilRatBar", GraphFacilRatBar);
  on("mnuGraphCurve", GraphCurve);
  on("mnuGraphGrowth", GraphGrowth);
  on("mnuGraphLifestyle_1", GraphLifestylePop);
  on("mnuGraphLifestyle_2", GraphLifestylePot);
  // Wired apart from the others because its command also takes a chooser. The chain callback stays
  // empty, and the facility dialog is built for one choice and gone when the callback returns.
  ConnectMenuItem(*this, "mnuGraphLifestyle_3", [this] {
    GraphContext c{session_,
                   ui_,
                   [this]() -> tavri::GraphWindow& { return *GraphWindow(); },
                   [this] { return PrepareDisplay(); },
                   {},
                   [this] { CheckLast(); }};
    GraphFacLifestylePop(c, [this] {
      FrmThemeFacil dialog(session_, ui_, this);
      return dialog.Choose();
    });
  });
  auto dirt = [this](const char* name, void (*command)(DirtValueContext&)) {
    ConnectMenuItem(*this, name, [this, command] {
      ReportContext ctx = ReportCtx();
      DirtValueContext c{session_,         ui_,
                         Pool(),           [this]() -> tavri::DirtValueWindow& { return *DirtValueWindow(); },
                         ctx.chooseChains, [this] { CheckLast(); }};
      command(c);
    });
  };
  dirt("mnuGraphDirtValue_1", GraphDirtValueChain);
  dirt("mnuGraphDirtValue_2", GraphDirtValueFac);
}

}  // namespace tavri
