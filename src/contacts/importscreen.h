#pragma once

// Makes the main window open the import screen (frmImport) for its "Import Data" tool.
void registerImportScreen();
