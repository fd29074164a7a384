// The site structure text the host hands to every calendar with SetSiteStructure: a root element "site",
// then the pages at the site's top and the folders with their pages, as "folder" and "page" elements with
// "name" and "url" attributes. The module's reader takes double quotes as the only delimiters, ends a tag
// at any ">", splits a tag's name at the first blank and gets confused after declarations and comments, so
// the text has none of those, and page names never contain '"', '<' or '>' (CProject refuses them).
//
// Page links are relative to the page being generated and always contain "./" ("./about.html",
// "./events/june.html", "../index.html"), which is how the event editor recognises a link to a page of the
// project.
#pragma once

#include "host/project/Project.h"

#include <string>
#include <vector>

// arrFileNames: the published file name of every page (its extension may differ from the stored one).
std::string BuildSiteStructureText(const CProject& project, int nCurrentPage,
                                   const std::vector<std::string>& arrFileNames);

// The link from one page to another, as it appears in the site structure and in the page's navigation.
std::string RelativePageLink(const CProject& project, int nFromPage, int nToPage,
                             const std::vector<std::string>& arrFileNames);
