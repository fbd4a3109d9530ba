#pragma once
// Designs built in code for the stored-file tests: a project with two
// sheets, a board and an Info document, a symbol and a footprint. Every
// value is one the file keeps exactly.

struct file_fixture;

void build_sample_project(file_fixture &f);
void build_sample_symbol(file_fixture &f);
void build_sample_footprint(file_fixture &f);
