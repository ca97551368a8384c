#pragma once
// Listing by location: the search window where a location is chosen from the pick list, and the
// location listing, built like the asset listing with a closing block that names the location.

#include "listings/asset_listing.h"
#include "listings/search_window.h"

namespace listings {

using LocationSearchWindow = SearchWindow;

void OpenLocationSearchWindow(LocationSearchWindow& w);
// Leaves the chosen location in SearchText, or "" when the person left without one; writes
// RecordsExist.
void RunLocationSearchWindow(LocationSearchWindow& w);
// Refuses an empty SearchText with its message; RecordsExist says whether it passed.
void CheckLocationSearch(LocationSearchWindow& w);
void SearchLocation();

// The listing of location SearchText for location criterion SortIndex, with five closing lines.
void BuildLocationListing(ListingWindow& w);
void OpenLocationListingWindow(ListingWindow& w);
void RunLocationListingWindow(ListingWindow& w);

}  // namespace listings
