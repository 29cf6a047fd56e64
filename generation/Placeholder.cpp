namespace generation {}
