#pragma once
// The office records' classes and stores with their windows: documents, policies, complaints,
// the consignment register and the margin register.
void ZarejestrujOknaBiura();
