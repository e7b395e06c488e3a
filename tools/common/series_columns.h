// The columns of a --series file, as formix-run writes them and the sweep
// reads them back.
#pragma once

inline constexpr const char* seriesHeader =
    "time,events,good_left,bad_left,good_home,bad_away,foraging,reporting_good_food,"
    "carrying_good_food,carrying_bad_food,returning_empty\n";
