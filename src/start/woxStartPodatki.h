#pragma once
// The tax registers' joins with the areas above them: the VAT register reads KSeF invoices
// through the KSeF document model and the KSeF exchange, the fiscal sales analysis window reads
// the sales area's analysis, and the VAT month's JPK window writes its files through the JPK
// writer. Called once from ZarejestrujProgram().
void PolaczPodatkiZWyzszymi();
