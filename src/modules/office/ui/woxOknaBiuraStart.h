#pragma once
// The office records' classes and stores with their windows: documents, policies, complaints,
// the consignment register, the margin register, the paper post and the correspondence log.
void ZarejestrujOknaBiura();
