#pragma once

// The equipment service: its records, its stores and its windows.
void ZarejestrujOknaSerwisu();
