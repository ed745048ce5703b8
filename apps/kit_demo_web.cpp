// The `kit-demo-web` a person opens in a browser: the kit's demonstrations on the page's canvas
// (hosts/web/page/kit-demo.html), with the VGA's own picture.
#include "apps/magazine_reading.h"
#include "hosts/web/run.h"
#include "kit_demo/kit_demo.h"

int main(int argc, char** argv) {
  return hosts::web::run_in_page({"kit-demo-web", run_kit_demo, &magazine_reading(), nullptr}, argc, argv);
}
