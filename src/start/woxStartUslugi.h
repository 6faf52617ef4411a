#pragma once
// The start's joins of the lower areas with the print engine, the print window, the KSeF client
// and the settings: a record's address label and HTML print, the seller card's full-data option,
// the KSeF access and login texts of the technical data, and the purchase and cost registers'
// download of the purchase metadata from KSeF. Called once from ZarejestrujProgram().
void PolaczUslugiDrukuIKSEF();
