// A small market for the profile tables (B11, B13, B20): three facilities with their facts and
// ratings, the third closed, and three sectors with census figures.
#pragma once

#include "session/session.h"

namespace tavri {

// Writes known figures into elements 1 to 3 of the facility and sector arrays and into the market
// totals of an existing session. It sets neither the facility and sector counts nor the closed
// flag of facility 3; the tests give those to the fixture they build first. A test that wants
// another value, such as an image rank of 0, must set it after this call or it is overwritten.
inline void SetProfileMarket(Session& s) {
  Model& m = s.model;
  ModelHeader& h = m.Header;
  h.CensusYear = 1990;
  h.RatingsKind = 1;
  h.RatingsScale = 5;
  h.VolumePeriod = 0;
  struct Facts {
    const char* city;
    const char* state;
    const char* cross;
    const char* hours;
    const char* retail1;
    const char* retail2;
    int16_t parking, checkouts, interior;
    float operation, exterior;
  };
  const Facts facts[] = {{"Riverton", "RT", "Main St & 1st Ave", "24", "Pharmacy", "", 120, 8, 3, 4, 3},
                         {"", "", "Oak Rd", "7am-11pm", "", "Bank", 80, 12, 4, 5, 2},
                         {"Hillside", "HS", "", "1200", "Video", "", 0, 0, 0, 0, 0}};
  for (size_t f = 1; f <= 3; ++f) {
    const Facts& x = facts[f - 1];
    FacilityRec& r = m.Facilities[f];
    m.FacilityTexts[f].City.set(x.city);
    m.FacilityTexts[f].State.set(x.state);
    m.CrossStreet[f].set(x.cross);
    r.Hours.set(x.hours);
    r.AdjacentRetail1.set(x.retail1);
    r.AdjacentRetail2.set(x.retail2);
    r.Parking = x.parking;
    r.Checkouts = x.checkouts;
    r.InteriorCondition = x.interior;
    r.Operation = x.operation;
    r.ExteriorCondition = x.exterior;
    r.Rating1 = 1;
    r.Rating2 = 2;
    r.Rating3 = 3;
    r.Rating4 = 4;
    r.Rating5 = 5;
    r.SalesArea = 800 * static_cast<int32_t>(f);
    // Gives ranks 3, 2 and 1, the reverse of the stored order, so ranks left alone can be told
    // from ranks worked out anew.
    r.ImageRank = static_cast<int16_t>(4 - f);
  }
  // Puts facility 2 first when B20 ranks by image.
  m.Facilities[2].Image = 120;
  // Sectors: household sizes 2.5, 2 and none; sector 2 has the highest PCE, sector 3 the lowest.
  const int16_t households[] = {250, 200, 0};
  const int32_t incomes[] = {40000, 30000, 50000};
  for (size_t i = 1; i <= 3; ++i) {
    SectorRec& r = m.Sectors[i];
    SectorDemo& d = m.SectorDemos[i];
    // Held in hundredths: 250 is 2.5 persons.
    d.HouseholdSize = households[i - 1];
    d.MedianIncome = incomes[i - 1];
    d.WhitePct = 700;
    d.BlackPct = static_cast<int16_t>(100 * i);
    d.AsianPct = 50;
    d.HispanicPct = 80;
    d.Under18Pct = 250;
    d.Over65Pct = 120;
    d.CensusPop = static_cast<int16_t>(90 * i);
    r.CollegePct = 30;
    r.MilitaryPct = static_cast<int16_t>(10 * i);
    r.OtherPct = 20;
  }
  m.Sectors[2].Pce = 12.5f;
  m.Sectors[2].MapKey = 1270;
  // Sector 1 keeps the PCE it had, which must lie between 8 and 12.5 for the order above to hold.
  m.Sectors[3].Pce = 8;
  MarketTotalsRec& t = s.calc.MarketTotals;
  t.Population = 600;
  // The sum of the sectors' census figures, 90 + 180 + 270.
  t.CensusPopulation = 540;
  t.ThirdPopulation = 700;
  t.Potential = 60000;
  t.Volume = 24000;
  t.ObservedVolume = 30000;
  // Potential less volume, 60,000 - 24,000; a change to one of the three needs the others
  // adjusted.
  t.Float = 36000;
}

}  // namespace tavri
