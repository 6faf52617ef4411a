#pragma once
// Installs the invoice editors, the payments window and the booking formula window into the
// documents' hooks and the receipt invoice's editor (program start).
void ZarejestrujEdytoryFaktur();
