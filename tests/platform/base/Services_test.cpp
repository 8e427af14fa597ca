#include "platform/base/Services.h"

#include <gtest/gtest.h>

#include "platform/base/Clock.h"
#include "platform/picture/DateLocale.h"
#include "support/ScopedServices.h"
#include "support/doubles/FixedClock.h"

namespace quillora {
namespace {

using testing::ScopedServices;

TEST(ScopedServices, PutsBackEveryServiceAsItFoundThem) {
  const Services before = InstalledServices();
  FixedClock clock(DayFromDate(2026, 3, 20));
  DateLocale locale;
  {
    ScopedServices services({.clock = &clock});
    EXPECT_EQ(&CurrentClock(), &clock);
    EXPECT_EQ(InstalledServices().dateLocale, before.dateLocale);  // a slot it does not set stays
    // What the test installs by other means goes too.
    Services changed = InstalledServices();
    changed.dateLocale = &locale;
    InstallServices(changed);
  }
  EXPECT_EQ(InstalledServices(), before);
  EXPECT_NE(&CurrentClock(), &clock);
}

TEST(ScopedServices, AnInnerScopeGivesBackTheOuterScopesServices) {
  const Services before = InstalledServices();
  FixedClock outerClock(DayFromDate(2026, 3, 20));
  FixedClock innerClock(DayFromDate(2027, 1, 1));
  DateLocale outerLocale, innerLocale;
  {
    ScopedServices outer({.clock = &outerClock, .dateLocale = &outerLocale});
    {
      ScopedServices inner({.dateLocale = &innerLocale});
      inner.Install({.clock = &innerClock});
      EXPECT_EQ(InstalledServices().clock, &innerClock);
      EXPECT_EQ(InstalledServices().dateLocale, &innerLocale);
    }
    EXPECT_EQ(InstalledServices().clock, &outerClock);
    EXPECT_EQ(InstalledServices().dateLocale, &outerLocale);
    // Restore() may come before the end of the scope; the end restores again.
    outer.Restore();
    EXPECT_EQ(InstalledServices(), before);
    outer.Install({.clock = &innerClock});
  }
  EXPECT_EQ(InstalledServices(), before);
}

}  // namespace
}  // namespace quillora
