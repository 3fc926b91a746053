#pragma once

#include "designer/server/Publishing.h"

#include <QList>
#include <QString>
#include <memory>

namespace Gorstel {
class cSynchronize;
}

// A catalog file published with its marked job files, or a job file alone, as the publishing
// dialog publishes them: for the tests that run a publication in a process of their own and
// look at the files it leaves.
namespace CatalogPass {

// The text of job file `number` ("Job <number>") and of a catalog that refers to `paths`, in
// order, under the ids 1, 2, …
QString jobText(int number);
QString catalogText(const QStringList &paths);

// Publishes the catalog file (new, or again under its record for the server) with every one of
// `marked` in the job pass, and saves it, as the designer's document does, only over the file as
// it last read or wrote it.
void publish(const std::shared_ptr<Gorstel::cSynchronize> &sync, const QString &catalogPath,
             const QList<Halvane::MarkedJob> &marked);
// Publishes the job file alone (new, or again under its record for the server), and saves it the
// same way.
void publishJob(const std::shared_ptr<Gorstel::cSynchronize> &sync, const QString &jobPath);
// Opens the publishing of the job or catalog file, as the dialog does before it shows its
// records, and publishes nothing.
void openPublishing(const std::shared_ptr<Gorstel::cSynchronize> &sync, const QString &path);

} // namespace CatalogPass
