-- Quorval's storage: the private bucket "papers" with its read policy, and the public bucket
-- "assets" for the papers' images. Run after schema.sql; running it again changes nothing.
--
-- Newer hosted projects do not let the SQL editor's role own storage.objects, and the policy
-- statement then fails with "must be owner of table objects" (and with it this whole file).
-- README.md says how to make the same buckets and policy in the dashboard instead.

-- Paper files: private, readable (listing, signed addresses) by accounts signed in with Google.
insert into storage.buckets (id, name, public)
values ('papers', 'papers', false)
on conflict (id) do update set public = false;

-- Figures the papers show: public, fetched by address without a key.
insert into storage.buckets (id, name, public)
values ('assets', 'assets', true)
on conflict (id) do update set public = true;

drop policy if exists "signed-in users read papers" on storage.objects;
create policy "signed-in users read papers" on storage.objects
  for select to authenticated
  using (
    bucket_id = 'papers'
    and coalesce((auth.jwt() -> 'app_metadata' -> 'providers') ? 'google', false)
  );
