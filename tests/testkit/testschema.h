#pragma once

#include "core/database.h"

// Drops the PostgreSQL schema a test worked in; a schema that cannot be dropped goes with the
// throwaway server.
void DropTestSchema(const DatabaseConfig &config);
