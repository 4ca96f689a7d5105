// The menus an import enables: what needs a model at once, and what needs facilities and sectors
// once the model holds both. Imports never disable a menu.
#pragma once

namespace tavri {

struct Session;
class MainWindowPort;

// Save Model As, Print All Input, Save Grid to XLS File and Edit Grid; with at least one facility
// and one sector also Calculate, Export, Display, Reports, Report Writer, Print w/o Sort,
// Graphics and Lifestyle, and Customer Surveys when surveys is true (RunFlags::SurveyMenuEnabled).
void EnableMenusAfterImport(Session& s, MainWindowPort& port, bool surveys);

// Customer Surveys alone, when the model holds at least one facility and one sector.
void EnableSurveyMenu(Session& s, MainWindowPort& port);

}  // namespace tavri
