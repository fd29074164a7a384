// Numbers of the module's own resources, as its resource table names them.
#pragma once

#define IDB_TOOLBAR 32752
