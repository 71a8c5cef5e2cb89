#pragma once

#include <QString>

// The user's documents folder, made when missing; the home folder when there is none. Exports
// propose their files there.
QString documentsFolder();
