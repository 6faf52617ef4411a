#pragma once
// The tax registers' joins with the areas above them: the VAT register reads KSeF invoices
// through the KSeF document model and the KSeF exchange, the fiscal sales analysis window reads
// the sales area's analysis. Called once from ZarejestrujProgram().
void PolaczPodatkiZWyzszymi();
