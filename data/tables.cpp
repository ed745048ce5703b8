// The compiled-in tables live in the files beside this one, one table (or a few that belong
// together) a file.
